"""For each offset asked, of a byte after a "{" of the settings file asked that damage turned
into "}": the stored widget entries with a text "type" that lie whole before that byte (every
element when the byte is outside the list's line), as Python's json reads the intact file."""
import json, sys
asked = json.load(sys.stdin)
data = open(asked["file"], "rb").read()
text = data.decode("utf-8")
listText = json.loads(text)["values"]["kUserdefaultsWidgets"]["value"]
entries = json.loads(listText)
head = '"kUserdefaultsWidgets":{"type":"string","value":"'
start = data.index(head.encode()) + len(head)
end = data.index(b"\n", start)
decoder, at, ends = json.JSONDecoder(), 1, []
for entry in entries:
    entry, at = decoder.raw_decode(listText, at)
    ends.append(at)
    at += 1
answers = []
for offset in asked["offsets"]:
    if offset <= start - len(head) or offset >= end:
        # The list's line is whole: it reads as stored, every element kept.
        answers.append(entries)
        continue
    before = len(json.loads('"' + data[start:offset].decode() + '"')) if offset > start else 0
    whole = sum(1 for e in ends if e <= before)
    answers.append([e for e in entries[:whole] if isinstance(e.get("type"), str)])
print(json.dumps(answers))
