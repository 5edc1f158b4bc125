// Runs a program of reader operations, taken from the front of the input, over the rest.
// Input: one byte n, n bytes of program, then the data.

#include "Brannox/Foundation/BinaryReader.h"

#include <cstdint>
#include <cstdlib>

using Brannox::BinaryReader;

namespace {

class Program
{
public:
    Program(const uint8_t* bytes, size_t size)
        : m_bytes(bytes)
        , m_size(size)
    {}

    bool atEnd() const { return m_next >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_bytes[m_next++]; }
    qint64 number()
    {
        // Small counts mostly, the extremes now and then.
        switch (byte() % 4) {
        case 0:
            return qint8(byte());
        case 1:
            return qint16(byte() | byte() << 8);
        default: {
            quint64 value = 0;
            for (int i = 0; i < 8; ++i)
                value |= quint64(byte()) << (8 * i);
            return qint64(value);
        }
        }
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_next = 0;
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A read that fails leaves the offset; one that succeeds moves it by what it read.
template<typename Result>
void checkRead(const BinaryReader& reader, qint64 before, const Result& result, qint64 size)
{
    check(result ? reader.offset() == before + size : reader.offset() == before);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size == 0)
        return 0;
    const size_t programSize = std::min<size_t>(input[0], size - 1);
    Program program(input + 1, programSize);
    const QByteArray data(reinterpret_cast<const char*>(input + 1 + programSize),
                          qsizetype(size - 1 - programSize));
    BinaryReader reader(data, qint32(program.number()));
    bool skippedPastEnd = false;

    while (!program.atEnd()) {
        const qint64 before = reader.offset();
        switch (program.byte() % 10) {
        case 0:
            checkRead(reader, before, reader.scanByte(), 1);
            break;
        case 1:
            checkRead(reader, before, reader.scan<quint16>(), 2);
            break;
        case 2:
            checkRead(reader, before, reader.scan<qint32>(), 4);
            break;
        case 3:
            checkRead(reader, before, reader.scan<double>(), 8);
            break;
        case 4: {
            const qint64 count = program.number();
            const auto values = reader.scanArray<quint32>(count);
            if (values)
                check(values->size() == std::max<qint64>(count, 0));
            check(reader.offset() >= before);
            break;
        }
        case 5: {
            const qint64 count = program.number();
            const auto bytes = reader.scanByteArray(count);
            if (bytes)
                check(bytes->size() == std::max<qint64>(count, 0));
            check(reader.offset() >= before);
            break;
        }
        case 6: {
            const auto skipped = reader.skip<quint32>(program.number());
            if (!skipped && reader.offset() != before)
                skippedPastEnd = true;
            break;
        }
        case 7: {
            const auto skipped = reader.skipBytes(program.number());
            if (!skipped && reader.offset() != before)
                skippedPastEnd = true;
            break;
        }
        case 8: {
            const qint64 start = program.number();
            const qint64 end = program.number();
            (void)reader.unsafeScanData<quint64>(start, end);
            (void)reader.unsafeScanData<quint8>(start, end);
            check(reader.offset() == before);
            break;
        }
        case 9: {
            const auto error = BinaryReader::Error::format(QString::number(program.number()));
            check(error.description().startsWith(QLatin1StringView("Format Error: ")));
            break;
        }
        }
        check(reader.offset() >= reader.firstIndex());
        check(skippedPastEnd || reader.offset() <= reader.endIndex());
    }
    return 0;
}
