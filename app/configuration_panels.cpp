// SPDX-License-Identifier: MIT
// The two parameter panels: "Sistemske nastavitve" and "Digitalni vhodi". They are the
// working copy of the configuration; the entry rules keep their states consistent.
#include "app/configuration_panels.h"

#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "app/combo_names.h"
#include "app/group_box_frames.h"
#include "app/palette_colours.h"
#include "app/qt_cp1250_text.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/up_down.h"
#include "config/entry_filters.h"
#include "config/fields.h"

namespace kavlo {
namespace {

constexpr int kRingCountChars = 2;

enum class Tip { StatusOnly, AlsoTooltip };

// A control's hint goes to the status bar, to assistive tools and, where marked, to a
// tooltip.
void SetHint(QWidget* widget, const QString& hint, Tip tip) {
    widget->setStatusTip(hint);
    widget->setAccessibleDescription(hint);
    if (tip == Tip::AlsoTooltip) widget->setToolTip(hint);
}

template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Room for `chars` characters of `sample` in an edit box's font, plus its frame. A run of
// one character is as wide as that many of it; measuring the run as a string would shape
// it, a tenth of what the panels cost to build.
int EditWidth(const QWidget* edit, int chars, QChar sample) {
    return qRound(chars * QFontMetricsF(edit->font()).horizontalAdvance(sample)) +
           4 * QFontMetrics(edit->font()).averageCharWidth();
}

// `placeholder` only has to exist while the combos are built; see below.
QComboBox* MakeCombo(const QString& name, const QStringList& items, int maxChars, QCompleter* placeholder) {
    auto* combo = Named(new QComboBox, name);
    auto* edit = new NotifyingEdit;
    edit->setMaxChars(maxChars);
    edit->setSingleByteOnly(true);
    // Giving the combo its edit makes it editable; setEditable(true) first would build
    // and throw away a default edit with its completer. The combo builds a completer over
    // its list for an edit that has none, so the edit lends the placeholder for that
    // moment and returns it below; one for all combos is much cheaper. Together with the
    // default sizing below this takes 3.4 to 4 ms off a start of about 25 ms (Qt 6.4.2,
    // builds side by side with bench/startup_bench).
    edit->setCompleter(placeholder);
    combo->setLineEdit(edit);
    combo->setCompleter(nullptr);              // keep what the user types, as typed
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setMaxVisibleItems(static_cast<int>(items.size()));
    // The lists never change, so the default sizing to the contents on first show fits
    // them; asking for AdjustToContents would build every combo's popup list at start-up.
    return combo;
}

// A sunken line between a grid's headings and rows, or between its columns.
QFrame* Rule(QFrame::Shape shape) {
    auto* line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A grid of framed columns under their headings: heading row, a rule, then the rows.
// Column c sits in grid column 2c; the odd grid columns keep the room of the rules
// between the columns.
class FramedGrid {
public:
    FramedGrid(const QString& name, const QStringList& headings, int rows)
        : frame_(Named(new QFrame, name)), columns_(static_cast<int>(headings.size())), rows_(rows) {
        frame_->setFrameShape(QFrame::StyledPanel);
        frame_->setFrameShadow(QFrame::Sunken);
        grid_ = new QGridLayout(frame_);
        grid_->setHorizontalSpacing(6);
        grid_->setVerticalSpacing(3);
        for (int c = 0; c < columns_; ++c) {
            auto* heading = new QLabel(headings[c]);
            heading->setAlignment(Qt::AlignCenter);
            grid_->addWidget(heading, 0, 2 * c);
        }
        grid_->addWidget(Rule(QFrame::HLine), 1, 0, 1, 2 * columns_ - 1);
        for (int c = 0; c + 1 < columns_; ++c) grid_->addWidget(Rule(QFrame::VLine), 0, 2 * c + 1, rows_ + 2, 1);
    }

    QFrame* frame() const { return frame_; }

    // `row` counts from 0 below the headings.
    void Add(int row, int column, QWidget* widget, Qt::Alignment alignment = Qt::AlignCenter) {
        grid_->addWidget(widget, row + 2, 2 * column, alignment);
    }
    void Add(int row, int column, QLayout* layout) { grid_->addLayout(layout, row + 2, 2 * column); }
    void SetStretch(int column, int stretch) { grid_->setColumnStretch(2 * column, stretch); }
    void SetMinimumWidth(int column, int width) { grid_->setColumnMinimumWidth(2 * column, width); }

private:
    QFrame* frame_;
    QGridLayout* grid_ = nullptr;
    int columns_;
    int rows_;
};

QLabel* RowLabel(int number) { return new QLabel(QString::number(number) + '.'); }

// A field's words for the window: its accessible name, and the caption where it has one.
QString Label(FieldId id, FieldPlace place = {}) { return QString::fromStdString(FieldLabel(id, place)); }
QString Caption(FieldId id) { return Label(id) + QLatin1Char(':'); }

}  // namespace

void ConfigurationPanels::SetEditEnabled(NotifyingEdit* edit, bool enabled) {
    // An open box keeps the scheme's own colours, so typed text reads on any scheme.
    edit->setEnabled(enabled);
    SetDisabledEditColours(edit);
}

ConfigurationPanels::ConfigurationPanels(QVBoxLayout& column) {
    // The controls open as the entry rules have them for a new configuration, which the
    // window's form then shows.
    build(column);
    setTabOrder();
}

void ConfigurationPanels::build(QVBoxLayout& column) {
    QCompleter placeholderCompleter;
    // ------------------------------------------------------------ Sistemske nastavitve
    GroupBox_1 = Named(new QGroupBox(QStringLiteral("Sistemske nastavitve")), QStringLiteral("GroupBox_1"));

    FramedGrid gsmGrid(QStringLiteral("GsmGrid"),
                       {QStringLiteral("GSM"), QStringLiteral("številka"),
                        QStringLiteral("dostop do\nsistemskih funkcij")},
                       kGsmNumbers);
    for (int k = 0; k < kGsmNumbers; ++k) {
        const QString n = QString::number(k + 1);
        auto* edit = Named(new NotifyingEdit, QStringLiteral("Edit_GSM") + n);
        edit->setMaxChars(kGsmNumberDigits);
        edit->setAccessibleName(Label(FieldId::GsmNumber, {-1, k}));
        SetHint(edit,
                QStringLiteral("GSM številka ") + n +
                    QStringLiteral(". terminala zapisana v mednarodnem formatu npr.: '386 41 123 456'"),
                Tip::AlsoTooltip);
        edit->setMinimumWidth(EditWidth(edit, kGsmNumberDigits, '0'));
        Edit_GSM[k] = edit;

        auto* box = Named(new HandlerCheckBox(QStringLiteral(" ")), QStringLiteral("CheckBox_G%1dsf").arg(n));
        box->setAccessibleName(Label(FieldId::SystemMessageTo, {-1, k}));
        SetHint(box, QStringLiteral("sistemsko sporočilo naj se posreduje na to GSM številko"), Tip::AlsoTooltip);
        box->setEnabled(false);
        CheckBox_Gdsf[k] = box;

        gsmGrid.Add(k, 0, RowLabel(k + 1));
        gsmGrid.Add(k, 1, edit, {});
        gsmGrid.Add(k, 2, box);
        if (k > 0) SetEditEnabled(edit, false);
    }
    gsmGrid.SetStretch(1, 1);

    auto* options = Named(new QFrame, QStringLiteral("OptionsFrame"));
    options->setFrameShape(QFrame::StyledPanel);
    options->setFrameShadow(QFrame::Sunken);
    auto* optionsGrid = new QGridLayout(options);
    optionsGrid->setVerticalSpacing(3);

    CheckBox_podv_p_sist_s = Named(new HandlerCheckBox(Label(FieldId::DuplicateSystemMessages)),
                                   QStringLiteral("CheckBox_podv_p_sist_s"));
    SetHint(CheckBox_podv_p_sist_s,
            QStringLiteral("zahteva za podvojeno pošiljanje sistemskih sporočil s presledkom 1 minute"),
            Tip::AlsoTooltip);
    optionsGrid->addWidget(CheckBox_podv_p_sist_s, 0, 0, 1, 2);

    // The box of listen-in carries the ring count's words; the ring count's combo beside it has none.
    CheckBox_st_zvonenj = Named(new HandlerCheckBox(Caption(FieldId::RingCount)),
                                QStringLiteral("CheckBox_st_zvonenj"));
    SetHint(CheckBox_st_zvonenj, QStringLiteral("omogoči funkcijo \"poslušanje okolice\""), Tip::StatusOnly);
    QStringList ringCounts;
    for (int i = kFirstRingCount; i <= kLastRingCount; ++i) ringCounts << QString::number(i);
    ComboBox_st_zvonenj = MakeCombo(QStringLiteral("ComboBox_st_zvonenj"), ringCounts, kRingCountChars,
                                    &placeholderCompleter);
    // Its items have two digits, but a block may bring any count up to 255.
    ComboBox_st_zvonenj->setMinimumContentsLength(3);
    SetHint(ComboBox_st_zvonenj,
            QStringLiteral("število zvonjenj za odziv sistema na klic pri funkciji \"poslušanje okolice\" "
                           "(1 do 10, če je funkcija onemogočena)"),
            Tip::StatusOnly);
    optionsGrid->addWidget(CheckBox_st_zvonenj, 1, 0);
    optionsGrid->addWidget(ComboBox_st_zvonenj, 1, 1, Qt::AlignLeft);
    NameComboBox(ComboBox_st_zvonenj, Label(FieldId::RingCount));

    const QString durationHint =
        QStringLiteral("maksimalno trajanje govorne zveze pri poslušanju okolice (od 1 do 15 min)");
    Edit_trajanje_govorne_zveze = Named(new NotifyingEdit, QStringLiteral("Edit_trajanje_govorne_zveze"));
    Edit_trajanje_govorne_zveze->setAccessibleName(Label(FieldId::CallMinutes));
    SetHint(Edit_trajanje_govorne_zveze, durationHint, Tip::StatusOnly);
    Edit_trajanje_govorne_zveze->setFixedWidth(EditWidth(Edit_trajanje_govorne_zveze, 3, '0'));
    UpDown1 = Named(new UpDown, QStringLiteral("UpDown1"));
    UpDown1->setAssociate(Edit_trajanje_govorne_zveze);
    UpDown1->setRange(kFirstCallMinutes, kLastCallMinutes);
    UpDown1->setPosition(1);
    UpDown1->setAccessibleName(QString::fromStdString(FieldName(FieldId::CallMinutes)) + QStringLiteral(", korak"));
    SetHint(UpDown1, durationHint, Tip::StatusOnly);
    auto* duration = new QHBoxLayout;
    duration->setSpacing(0);
    duration->addWidget(Edit_trajanje_govorne_zveze);
    duration->addWidget(UpDown1);
    duration->addStretch(1);

    Edit_pin = Named(new NotifyingEdit, QStringLiteral("Edit_pin"));
    Edit_pin->setMaxChars(kCodeLength);
    Edit_pin->setEchoOnlyWhileEditing(true);
    Edit_pin->setAccessibleName(Label(FieldId::Pin));
    SetHint(Edit_pin, QStringLiteral("PIN koda SIM kartice SMS terminala (4 numerični znaki)"), Tip::StatusOnly);
    Edit_dostop = Named(new NotifyingEdit, QStringLiteral("Edit_dostop"));
    Edit_dostop->setMaxChars(kCodeLength);
    Edit_dostop->setEchoOnlyWhileEditing(true);
    Edit_dostop->setAccessibleName(Label(FieldId::AccessCode));
    SetHint(Edit_dostop,
            QStringLiteral("identifikacijska koda za dostop do sistemskih funkcij KAVLO-01 (4 alfanumerični znaki)"),
            Tip::StatusOnly);
    for (NotifyingEdit* code : {Edit_pin, Edit_dostop}) {
        code->setFixedWidth(EditWidth(code, kCodeLength + 2, '0'));
    }

    auto addLabelled = [optionsGrid](int row, const QString& text, QWidget* buddy, QLayout* field) {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        optionsGrid->addWidget(label, row, 0);
        if (field != nullptr)
            optionsGrid->addLayout(field, row, 1);
        else
            optionsGrid->addWidget(buddy, row, 1, Qt::AlignLeft);
    };
    addLabelled(2, Caption(FieldId::CallMinutes), Edit_trajanje_govorne_zveze, duration);
    addLabelled(3, Caption(FieldId::Pin), Edit_pin, nullptr);
    addLabelled(4, Caption(FieldId::AccessCode), Edit_dostop, nullptr);
    optionsGrid->setColumnStretch(1, 1);

    auto* system = new QHBoxLayout(GroupBox_1);
    system->addWidget(gsmGrid.frame(), 0);
    system->addWidget(options, 1);

    // ------------------------------------------------------------ Digitalni vhodi
    GroupBox_2 = Named(new QGroupBox(QStringLiteral("Digitalni vhodi")), QStringLiteral("GroupBox_2"));
    QStringList inputHeadings{QStringLiteral("vhod"), QStringLiteral("sporočilo")};
    for (int k = 0; k < kGsmNumbers; ++k) inputHeadings << QString::fromStdString(GsmName(k));
    inputHeadings << QStringLiteral("podvojeno\nobveščanje") << QStringLiteral("podvojen\npreklic")
                  << QStringLiteral("zakasnitev\nodziva vhoda");
    FramedGrid inputGrid(QStringLiteral("InputGrid"), inputHeadings, kInputs);
    for (int n = 0; n < kInputs; ++n) {
        const QString row = QString::number(n + 1);
        const QString vhoda = row + QStringLiteral(". vhoda");
        inputGrid.Add(n, 0, RowLabel(n + 1));

        auto* message = Named(new NotifyingEdit, QStringLiteral("Edit_v%1s").arg(row));
        message->setMaxChars(kMessageLength);
        message->setSingleByteOnly(true);
        message->setAccessibleName(Label(FieldId::Message, {n, -1}));
        SetHint(message,
                QStringLiteral("alfanumerično sporočilo dolžine do 22 znakov, ki se posreduje ob aktiviranju ") + vhoda,
                Tip::AlsoTooltip);
        message->setMinimumWidth(EditWidth(message, kMessageLength, 'n'));
        SetEditEnabled(message, false);
        Edit_vs[n] = message;
        inputGrid.Add(n, 1, message, {});

        auto makeGridBox = [&](const QString& name, FieldId field, int k, const QString& hint) {
            auto* box = Named(new HandlerCheckBox, name);
            box->setAccessibleName(Label(field, {n, k}));
            SetHint(box, hint, Tip::AlsoTooltip);
            box->setEnabled(false);
            return box;
        };
        for (int k = 0; k < kGsmNumbers; ++k) {
            const QString gsm = QString::number(k + 1);
            CheckBox_vG[n][k] = makeGridBox(
                QStringLiteral("CheckBox_v%1G%2").arg(row, gsm), FieldId::SendTo, k,
                QStringLiteral("sporočilo naj se posreduje na ") + gsm + QStringLiteral(". GSM številko: "));
            inputGrid.Add(n, 2 + k, CheckBox_vG[n][k]);
        }
        CheckBox_vvp[n] = makeGridBox(
            QStringLiteral("CheckBox_v%1vp").arg(row), FieldId::RepeatAlert, -1,
            QStringLiteral("ponovitev pošiljanja sporočila v času 1 minute od aktiviranja ") + vhoda +
                QStringLiteral(", če je stanje na vhodu še vedno aktivno"));
        inputGrid.Add(n, 6, CheckBox_vvp[n]);
        CheckBox_vpp[n] = makeGridBox(
            QStringLiteral("CheckBox_v%1pp").arg(row), FieldId::RepeatCancel, -1,
            QStringLiteral("zahteva za ponovitev sporočila o prenehanju aktiviranja ") + vhoda +
                QStringLiteral(" z zamikom 1 minute"));
        inputGrid.Add(n, 7, CheckBox_vpp[n]);

        auto* delay = MakeCombo(QStringLiteral("ComboBox_v%1cr").arg(row),
                                {QStringLiteral("1s"), QStringLiteral("10s")}, 0, &placeholderCompleter);
        SetHint(delay,
                QStringLiteral("zakasnitev reagiranja na spremembo stanja na ") + row + QStringLiteral(". vhodu"),
                Tip::AlsoTooltip);
        delay->setEnabled(false);
        ComboBox_vcr[n] = delay;
        inputGrid.Add(n, 8, delay);
        NameComboBox(delay, Label(FieldId::LongDelay, {n, -1}));
    }
    inputGrid.SetStretch(1, 1);
    auto* inputs = new QVBoxLayout(GroupBox_2);
    inputs->addWidget(inputGrid.frame());

    // ------------------------------------------------------------ placement
    // Below the title and link labels of the client area that the shell built.
    for (QGroupBox* group : {GroupBox_1, GroupBox_2}) {
        DrawFrameInBands(group);
        column.addWidget(group);
    }
    column.addStretch(1);
}

// Once the panels are in the window, which the order needs.
void ConfigurationPanels::setTabOrder() {
    std::vector<QWidget*> order;
    for (int k = 0; k < kGsmNumbers; ++k) {
        order.push_back(Edit_GSM[k]);
        order.push_back(CheckBox_Gdsf[k]);
    }
    order.insert(order.end(), {CheckBox_podv_p_sist_s, ComboBox_st_zvonenj, Edit_pin, Edit_dostop,
                               CheckBox_st_zvonenj, Edit_trajanje_govorne_zveze, UpDown1});
    for (int n = 0; n < kInputs; ++n) {
        order.push_back(Edit_vs[n]);
        for (int k = 0; k < kGsmNumbers; ++k) order.push_back(CheckBox_vG[n][k]);
        order.insert(order.end(), {CheckBox_vvp[n], CheckBox_vpp[n], ComboBox_vcr[n]});
    }
    for (std::size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

}  // namespace kavlo
