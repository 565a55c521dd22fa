// SPDX-License-Identifier: MIT
// The window's exchanges with the module, on qCOM with its status bar and progress bar,
// and the end of the program when Exit was chosen while an exchange was waiting.
#include <QTimer>

#include "app/tform1.h"
#include "app/window_link_display.h"
#include "serial/link_operations.h"
#include "serial/scoped_value.h"

namespace kavlo {

void TForm1::ApplyLinkSettings() { kavlo::ApplyLinkSettings(*qCOM); }

// While the reply is awaited the window handles its events, Exit among them; an exit
// chosen meanwhile goes once the exchange has returned.
void TForm1::SendCommand(const QByteArray& Command, QByteArray& Reply) {
    {
        const ScopedValue exchange(exchangeDepth_, exchangeDepth_ + 1);
        kavlo::SendCommand(*qCOM, Command, Reply, *linkDisplay_);
    }
    QuitIfPending();
}

bool TForm1::SendParameters(const QByteArray& Text) {
    bool sent = false;
    {
        const ScopedValue exchange(exchangeDepth_, exchangeDepth_ + 1);
        sent = kavlo::SendParameters(*qCOM, Text, *linkDisplay_);
    }
    QuitIfPending();
    return sent;
}

void TForm1::SendCommandTwice(const QByteArray& Command, const std::function<void(const QByteArray&)>& onReply) {
    {
        const ScopedValue exchange(exchangeDepth_, exchangeDepth_ + 1);
        kavlo::SendCommandTwice(*qCOM, Command, *linkDisplay_, [&](const QByteArray& reply) {
            onReply(reply);
            SetStatusText(kReadCountText + QString::number(reply.size()));
            return true;
        });
    }
    QuitIfPending();
}

void TForm1::RequestQuitAfterExchange() {
    quitPending_ = true;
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
        EndProgram();
    });
}

void TForm1::EndProgram() {
    // The program ends with its window, the last one.
    closingAllowed_ = true;
    close();
}

}  // namespace kavlo
