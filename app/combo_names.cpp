// SPDX-License-Identifier: MIT
#include "app/combo_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>

#include <utility>

namespace kavlo {
namespace {

QString ListName(const QString& name) { return name + QStringLiteral(", seznam"); }

void NameList(QComboBox* combo) { combo->view()->setAccessibleName(ListName(combo->accessibleName())); }

// A combo's list is built when it is first needed; building nine of them at start-up for
// a name nobody asks for costs time. So the lists are named as soon as assistive tools
// are on, at start-up or later.
class ListNamer : public QAccessible::ActivationObserver {
public:
    static ListNamer& instance() {
        static ListNamer* namer = [] {
            auto* created = new ListNamer;
            QAccessible::installActivationObserver(created);
            return created;
        }();
        return *namer;
    }

    void add(QComboBox* combo) {
        if (QAccessible::isActive()) {
            NameList(combo);
            return;
        }
        waiting_.removeAll(nullptr);
        waiting_ << combo;
    }

    void accessibilityActiveChanged(bool active) override {
        if (!active) return;
        for (const QPointer<QComboBox>& combo : std::exchange(waiting_, {}))
            if (combo) NameList(combo);
    }

private:
    QList<QPointer<QComboBox>> waiting_;
};

}  // namespace

void NameComboBox(QComboBox* combo, const QString& name) {
    combo->setAccessibleName(name);
    if (QLineEdit* edit = combo->lineEdit()) edit->setAccessibleName(name);
    auto* label = new QLabel(name, combo->parentWidget());
    label->setObjectName(combo->objectName() + QStringLiteral("_name"));
    label->setBuddy(combo);
    label->hide();
    ListNamer::instance().add(combo);
}

}  // namespace kavlo
