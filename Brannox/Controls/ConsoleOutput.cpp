/*
 * Writes a line of text to standard output as UTF-8, and flushes so that it appears at once.
 */
#include "Brannox/Controls/ConsoleOutput.h"

#include <cstdio>

namespace Brannox {

void ConsoleOutput::printLine(const QString& text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace Brannox
