// SPDX-License-Identifier: MIT
// The window's exchanges with the module, on qCOM with its status bar and progress bar,
// and the end of the program when Exit was chosen while an exchange was waiting.
#include <QTimer>

#include "app/tform1.h"
#include "app/window_link_display.h"
#include "serial/link_operations.h"

namespace kavlo {

void TForm1::ApplyLinkSettings() { kavlo::ApplyLinkSettings(*qCOM); }

template <typename Exchange>
auto TForm1::DuringExchange(Exchange exchange) {
    // While the reply is awaited the window handles its events, Exit among them.
    struct Scope {
        TForm1& form;
        ~Scope() { form.ExchangeFinished(); }
    };
    ++exchangeDepth_;
    const Scope scope{*this};
    return exchange();
}

void TForm1::SendCommand(const QByteArray& Command, QByteArray& Reply) {
    DuringExchange([&] { kavlo::SendCommand(*qCOM, Command, Reply, *linkDisplay_); });
}

bool TForm1::SendParameters(const QByteArray& Text) {
    return DuringExchange([&] { return kavlo::SendParameters(*qCOM, Text, *linkDisplay_); });
}

void TForm1::SendCommandTwice(const QByteArray& Command, const std::function<void(const QByteArray&)>& onReply) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QByteArray reply;
        SendCommand(Command, reply);
        onReply(reply);
        SetStatusText(kReadCountText + QString::number(reply.size()));
        if (!reply.isEmpty()) break;   // only an empty first reply earns a second attempt
    }
}

void TForm1::RequestQuitAfterExchange() {
    quitPending_ = true;
    QuitIfPending();
}

void TForm1::ExchangeFinished() {
    if (exchangeDepth_ > 0) --exchangeDepth_;
    QuitIfPending();
}

void TForm1::QuitIfPending() {
    // A menu command still running (a write whose read-back has returned) goes on to its
    // end first; RunGuarded calls again when it is done.
    if (exchangeDepth_ > 0 || commandDepth_ > 0 || !quitPending_) return;
    // Queued, so the caller unwinds first and nothing it still uses is gone.
    QTimer::singleShot(0, this, [this] {
        // Another exchange or command began meanwhile; it ends us later.
        if (exchangeDepth_ > 0 || commandDepth_ > 0) return;
        quitPending_ = false;
        // The program ends with its window, the last one.
        closingAllowed_ = true;
        close();
    });
}

}  // namespace kavlo
