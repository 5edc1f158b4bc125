"""Reads a keyed archive on standard input with plistlib and prints its object graph as JSON:
the archive's frame, the root's class and string, the attribute runs and every attribute
value with its class, its keys in stored order and its class hierarchy."""
import json
import plistlib
import sys

archive = plistlib.loads(sys.stdin.buffer.read())
objects = archive["$objects"]


def at(uid):
    return objects[uid.data]


def value(item):
    if isinstance(item, plistlib.UID):
        item = at(item)
    if isinstance(item, bytes):
        return item.hex()
    if not isinstance(item, dict):
        return item
    described = {"class": at(item["$class"])["$classname"],
                 "classes": at(item["$class"])["$classes"],
                 "keys": [key for key in item if key != "$class"]}
    if described["class"] == "NSDictionary":
        described["entries"] = {at(k): value(v) for k, v in zip(item["NS.keys"], item["NS.objects"])}
    elif described["class"] == "NSArray":
        described["items"] = [value(v) for v in item["NS.objects"]]
    else:
        for key in described["keys"]:
            described[key] = value(item[key])
    return described


root = at(archive["$top"]["$0"])
runs = []
if "NSAttributeInfo" in root:
    numbers, number, shift = [], 0, 0
    for byte in at(root["NSAttributeInfo"]):
        number |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            numbers.append(number)
            number, shift = 0, 0
    runs = [numbers[i:i + 2] for i in range(0, len(numbers), 2)]
print(json.dumps({
    "archiver": archive["$archiver"],
    "version": archive["$version"],
    "top": list(archive["$top"].keys()),
    "rootUid": archive["$top"]["$0"].data,
    "null": objects[0],
    "rootClass": at(root["$class"])["$classname"],
    "rootKeys": [key for key in root if key != "$class"],
    "string": value(root["NSString"]),
    "runs": runs,
    "attributes": value(root["NSAttributes"]) if "NSAttributes" in root else None,
}))
