// SPDX-License-Identifier: MIT
// PickPort and its "Select Serial Port" dialog: which ports are offered, which one is
// preselected, what OK and Cancel leave in Port.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/file.h>
#include <sys/ioctl.h>

#include "serial/tform_pick_port.h"
#include "serial/tqccom32.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

// Runs PickPort on a real component over two pseudo-terminals while scripted dialogs answer for
// the user, then exercises the dialog widget by itself. A fixture test queues its answers in
// portAnswers, calls PickPort, and compares the lists the dialogs recorded and the Port left
// behind. Port and the recorded lists carry over from one call to the next within a test, so the
// order of the steps matters. The widget test needs neither fixture nor device: it fills the form
// and sends it keys and clicks.
class PickPortTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty2.ok() && pty3.ok());
        // Only COM2 and COM3 have a device.
        test::SetComPorts({QString(), path(pty2), path(pty3)});
        com.SetDialogs(&dialogs);
        // Both settings start as true so that the checks after PickPort can tell whether it left
        // them that way.
        com.SetShowErrors(true);
        com.SetAllowEvents(true);
    }
    static QString path(const test::PtyPair& pty) { return QString::fromStdString(pty.path()); }
    test::PtyPair pty2, pty3;
    // Declared before com and so destroyed after it, since com is given a pointer to it.
    test::ScriptedDialogs dialogs;
    TQCCom32 com;
};

TEST_F(PickPortTest, OffersThePortsThatOpen) {
    struct Case {
        const char* what;
        std::int32_t port;
        // An index into the offered items, not a port number: port 3 is item 1, and port 1 is not
        // offered, which gives -1.
        int preselected;
        std::pair<int, bool> answer;   // index to select (-2 keeps it), OK pressed
        bool result;
        std::int32_t portAfter;
    };
    const Case cases[] = {
        {"OK with the second item", 1, -1, {1, true}, true, 3},
        {"OK with the first item", 4, -1, {0, true}, true, 2},
        {"OK with the preselection", 3, 1, {-2, true}, true, 3},
        {"OK with nothing selected", 1, -1, {-2, true}, false, 1},
        {"Cancel", 2, 0, {1, false}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's records, so that index 0 below belongs to this case.
        dialogs.clear();
        dialogs.portAnswers = {c.answer};
        com.SetPort(c.port);
        EXPECT_EQ(com.PickPort(), c.result);
        EXPECT_EQ(com.Port(), c.portAfter);
        ASSERT_EQ(dialogs.pickPortItems.size(), 1u);
        EXPECT_EQ(dialogs.pickPortItems[0], (QStringList{"COM2", "COM3"}));
        EXPECT_EQ(dialogs.pickPortPreselected[0], c.preselected);
        EXPECT_TRUE(dialogs.messages.empty()) << "COM1 and COM4 fail without a message";
        EXPECT_TRUE(com.ShowErrors());
        EXPECT_TRUE(com.AllowEvents());
        EXPECT_FALSE(com.Opened()) << "no port stays held";
    }
    // Nothing stays exclusive either.
    int exclusive = 1;
    // Exclusive mode belongs to the terminal, not to a descriptor, so the test's own slave end can
    // query it. Starting from 1 proves that the call wrote the 0.
    ASSERT_EQ(::ioctl(pty3.slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

TEST_F(PickPortTest, HeldPortAndNoPortAtAll) {
    // An flock lock conflicts between separate opens even within one process, so the test can play
    // the other program.
    ASSERT_EQ(::flock(pty2.slave(), LOCK_EX | LOCK_NB), 0);
    // With COM2 held, COM3 moves up to item 0, so this answer leaves Port at 3.
    dialogs.portAnswers = {{0, true}};
    EXPECT_TRUE(com.PickPort());
    EXPECT_EQ(dialogs.pickPortItems.back(), (QStringList{"COM3"}));
    // Shown after the ports that open, disabled, with its device and why.
    EXPECT_EQ(dialogs.pickPortUnavailable.back(), QStringList{"COM2 " + path(pty2) + ": vrata uporablja drug program"});
    EXPECT_EQ(com.Port(), 3);
    ::flock(pty2.slave(), LOCK_UN);

    test::SetComPorts({});
    dialogs.portAnswers = {{-2, true}};
    EXPECT_FALSE(com.PickPort());
    EXPECT_TRUE(dialogs.pickPortItems.back().isEmpty());
    EXPECT_EQ(com.Port(), 3);

    com.SetDialogs(nullptr);   // nobody to ask
    // COM2 is unlocked again by now, so the false result comes from having no dialogs rather than
    // no port.
    test::SetComPorts({QString(), path(pty2)});
    EXPECT_FALSE(com.PickPort());
    EXPECT_EQ(com.Port(), 3);
}

TEST(TformPickPortTest, LooksAndKeys) {
    TformPickPort form;
    EXPECT_EQ(form.windowTitle(), "Select Serial Port");
    EXPECT_EQ(form.radioCom->title(), "Serial Port");
    EXPECT_EQ(form.OKBtn->text(), "OK");
    EXPECT_EQ(form.CancelBtn->text(), "Cancel");
    EXPECT_TRUE(form.OKBtn->isDefault());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);

    form.addItem("COM2", "/dev/ttyUSB0");
    form.addItem("COM4", "/dev/ttyS1");
    EXPECT_EQ(form.itemCount(), 2);
    EXPECT_EQ(form.itemText(1), "COM4");
    // An index past the last item gives an empty text.
    EXPECT_EQ(form.itemText(2), "");
    QStringList shown;
    for (auto* label : form.findChildren<QLabel*>()) shown << label->text();
    EXPECT_TRUE(shown.contains("/dev/ttyUSB0"));
    EXPECT_TRUE(shown.contains("/dev/ttyS1"));
    const auto radios = form.radioCom->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(radios[0]->text(), "COM2");
    EXPECT_EQ(radios[0]->accessibleDescription(), "/dev/ttyUSB0");

    EXPECT_EQ(form.selectedIndex(), -1);
    form.setSelectedIndex(1);
    EXPECT_EQ(form.selectedIndex(), 1);
    EXPECT_TRUE(radios[1]->isChecked());
    form.setSelectedIndex(-1);
    EXPECT_EQ(form.selectedIndex(), -1);
    EXPECT_FALSE(radios[1]->isChecked());

    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // A finished dialog is hidden, so it is shown again before each input. Accepting between the
    // two rejections means the Cancel click has to change the result.
    form.show();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    form.show();
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace kavlo
