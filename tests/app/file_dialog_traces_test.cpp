// SPDX-License-Identifier: MIT
// The real file dialogs leave nothing behind: under a fresh home folder, opening and
// saving through Qt's dialogs writes no file there (Qt keeps the dialogs' history and
// last folder in ~/.config/QtProject.conf unless told otherwise).
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/qt_dialogs.h"

namespace {

// Every file below `folder`, as paths relative to it.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// Accepts the file dialog once it is open, as a user pressing Enter would.
void AcceptTheDialogWhenShown() {
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return AcceptTheDialogWhenShown();
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

}  // namespace

class FileDialogTracesTest : public QObject {
    Q_OBJECT

public:
    explicit FileDialogTracesTest(QString home) : home_(std::move(home)) {}

private slots:
    void dialogsWriteNothingUnderTheHomeFolder() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString customer = work.filePath(QStringLiteral("stranka.kavlo"));
        QFile file(customer);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        kavlo::QtDialogs dialogs(nullptr);
        const QStringList filters{QStringLiteral("KAVLO-01 konfiguracijske datoteke (*.kavlo)"),
                                  QStringLiteral("Vse datoteke (*.*)")};
        for (const bool save : {false, true}) {
            AcceptTheDialogWhenShown();
            const kavlo::FileDialogResult result =
                dialogs.chooseFile({save, QStringLiteral("izbira"), filters, 1, customer});
            QVERIFY(result.accepted);
            QCOMPARE(result.fileName, customer);
        }
        QCOMPARE(FilesBelow(home_), QStringList{});
    }

private:
    QString home_;
};

int main(int argc, char* argv[]) {
    // A fresh home and configuration folder before Qt looks for either.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    QApplication app(argc, argv);
    FileDialogTracesTest test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "file_dialog_traces_test.moc"
