// SPDX-License-Identifier: MIT
#include "app/menu_bar_fonts.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace kavlo {

namespace {

// Lets a menu bar measure and paint each title in its action's own font. The proxy style answers
// the bar twice: sizeFromContents widens an item during layout, and drawControl later paints it
// into that space. Both resolve the font in the same way, or a title would not fit its room.
class ActionFontStyle : public QProxyStyle {
public:
    // No base style given: the proxy makes its own of the application's kind, and owns it.
    ActionFontStyle() = default;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* bar = qobject_cast<const QMenuBar*>(widget);
        if (element == CE_MenuBarItem && bar != nullptr) {
            // The style option names no action, so the item's centre finds it; without one the
            // plain drawing below applies.
            if (const QAction* action = bar->actionAt(option->rect.center())) {
                painter->save();
                // Attributes the action's font leaves unset come from the bar: one that sets only
                // bold keeps the bar's family and size.
                painter->setFont(action->font().resolve(bar->font()));
                QProxyStyle::drawControl(element, option, painter, widget);
                painter->restore();
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        // A bold title needs room for its wider text.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const auto* bar = qobject_cast<const QMenuBar*>(widget);
        if (type == CT_MenuBarItem && item != nullptr && bar != nullptr) {
            for (const QAction* action : bar->actions()) {
                if (action->text() != item->text) continue;
                const QFontMetrics own(action->font().resolve(bar->font()));
                const QSize wanted = own.size(Qt::TextShowMnemonic, item->text);
                // Only ever grows: 40x18 with a wanted 46x17 gives 46x18.
                return QProxyStyle::sizeFromContents(type, option, size.expandedTo(wanted), widget);
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

}  // namespace

void DrawTitlesInActionFonts(QMenuBar* bar) {
    auto* style = new ActionFontStyle;
    // setStyle takes no ownership, so the bar as parent deletes the style.
    style->setParent(bar);
    bar->setStyle(style);
}

}  // namespace kavlo
