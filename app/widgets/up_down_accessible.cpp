// SPDX-License-Identifier: MIT
#include "app/widgets/up_down_accessible.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "app/widgets/up_down.h"

namespace kavlo {
namespace {

// Presents an UpDown to Qt's accessibility layer as a spin box. The factory makes an adapter for a
// widget, and the adapter keeps no value of its own: it reads and changes the widget at each call.
// Values travel through the value interface and steps through named actions, while other requests
// go to QAccessibleWidget.
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown* spinner) : QAccessibleWidget(spinner, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast picks the address of the value interface inside this object. With two base
        // classes it differs from that of `this`, and a void* cannot be adjusted later.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(spinner()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return spinner()->value(); }
    // A variant that does not convert to a number arrives as 0, since toInt() reports failure that
    // way.
    void setCurrentValue(const QVariant& value) override { spinner()->setValueAsTyped(value.toInt()); }
    QVariant maximumValue() const override { return spinner()->maximum(); }
    QVariant minimumValue() const override { return spinner()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
    }
    void doAction(const QString& action) override {
        if (action == increaseAction())
            spinner()->stepUp();
        else if (action == decreaseAction())
            spinner()->stepDown();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    UpDown* spinner() const { return static_cast<UpDown*>(widget()); }
};

}  // namespace

QAccessibleInterface* UpDownAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(UpDown::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType())
        return new UpDownAccessible(static_cast<UpDown*>(object));
    // Null tells Qt that this factory has nothing for the object, so it goes on looking elsewhere.
    return nullptr;
}

}  // namespace kavlo
