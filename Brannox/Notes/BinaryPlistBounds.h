#pragma once

#include <QByteArray>
#include <QString>

#include <expected>

namespace Brannox {

/// Checks the shape of a binary property list before a parser builds it: every offset and
/// reference in range, no object that contains itself, and limits on the object count, the
/// nesting depth and the size of the tree once shared references are copied out (which is what
/// libplist builds: a few dozen objects that each refer twice to the next would be billions of
/// nodes). Only lists that pass are handed to libplist.
class BinaryPlistBounds
{
public:
    struct Limits
    {
        qint64 maximumBytes = 64 * 1024 * 1024;
        qint64 maximumObjects = 256 * 1024;
        qint64 maximumNodes = 1024 * 1024;
        int maximumDepth = 32;
    };

    static std::expected<void, QString> check(const QByteArray& data, const Limits& limits);
    static std::expected<void, QString> check(const QByteArray& data)
    {
        return check(data, Limits{});
    }
};

} // namespace Brannox
