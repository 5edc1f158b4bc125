#pragma once

#include "Brannox/Media/PhotoSource.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QPromise>

#include <memory>

namespace Tirvelle::Test {

/// A picture source of a given kind. With `picture` set it answers at once; otherwise each
/// fetch waits until the test answers it with `answer`, in any order. Copies share the fetches.
class ControlledPhotoSource : public Brannox::PhotoSource
{
public:
    explicit ControlledPhotoSource(Brannox::MediaSourceKind kind, QImage picture = {})
        : m_kind(kind)
        , m_picture(std::move(picture))
    {}

    Brannox::Components subcomponents() const override { return {}; }
    bool isPhotoLibraryRequired() const override
    {
        return m_kind == Brannox::MediaSourceKind::album;
    }
    bool isMultipleItems() const override { return true; }
    std::optional<Brannox::MediaSourceKind> kind() const override { return m_kind; }

    QFuture<Brannox::PhotoFetch> fetchImage(bool random, Brannox::MediaOrientation,
                                            QSize) const override
    {
        m_state->randomRequests += random ? 1 : 0;
        if (!m_picture.isNull())
            return QtFuture::makeReadyFuture(
                Brannox::PhotoFetch(Brannox::PhotoItem::data(m_picture, {})));
        auto promise = std::make_shared<QPromise<Brannox::PhotoFetch>>();
        promise->start();
        m_state->pending.append(promise);
        return promise->future();
    }

    /// Fetches asked for and not yet answered.
    qsizetype pendingCount() const { return m_state->pending.size(); }
    int randomRequests() const { return m_state->randomRequests; }
    /// Answers the fetch at `index` of the pending ones with a picture, nothing or an error.
    void answer(qsizetype index, Brannox::PhotoFetch result) const
    {
        auto promise = m_state->pending.takeAt(index);
        promise->addResult(std::move(result));
        promise->finish();
    }
    void answer(qsizetype index, const QImage& picture) const
    {
        answer(index, Brannox::PhotoFetch(Brannox::PhotoItem::data(picture, {})));
    }

private:
    struct State
    {
        QList<std::shared_ptr<QPromise<Brannox::PhotoFetch>>> pending;
        int randomRequests = 0;
    };

    Brannox::MediaSourceKind m_kind;
    QImage m_picture;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Tirvelle::Test
