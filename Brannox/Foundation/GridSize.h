#pragma once

#include <QMetaType>
#include <QtGlobal>

namespace Brannox {

/// A widget's footprint on the desktop grid, in cells.
struct GridSize
{
    Q_GADGET
    Q_PROPERTY(qint64 columns MEMBER columns CONSTANT)
    Q_PROPERTY(qint64 rows MEMBER rows CONSTANT)

public:
    qint64 columns = 0;
    qint64 rows = 0;

    friend bool operator==(const GridSize&, const GridSize&) = default;
};

} // namespace Brannox
