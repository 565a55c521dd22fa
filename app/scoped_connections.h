// SPDX-License-Identifier: MIT
// Connections that end with their owner. A window keeps its handler connections in one
// of these, so that no handler runs on it while its base classes tear the controls down
// (hiding the window moves the focus, and an editable combo box reports a pick then).
#pragma once

#include <QMetaObject>
#include <QObject>

#include <vector>

namespace kavlo {

class ScopedConnections {
public:
    ScopedConnections() = default;
    ScopedConnections(const ScopedConnections&) = delete;
    ScopedConnections& operator=(const ScopedConnections&) = delete;
    ~ScopedConnections() {
        for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
    }

    ScopedConnections& operator<<(QMetaObject::Connection connection) {
        connections_.push_back(std::move(connection));
        return *this;
    }

private:
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace kavlo
