// The service login and the manual commands: the dongle's current and
// output mode, and single detector values whose answer goes to the
// diagnostic log only.
#include "window/form_main.h"

#include "window/place_beside.h"

#include "survey/texts.h"
#include "workflows/dongle_mode.h"
#include "workflows/service_commands.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>

#include <optional>

namespace {

const QString access_code = QStringLiteral("tovrik582");

} // namespace

// Until the access code is given the service view is not in the window
// at all: the "Solo" tab and the service panel of "Ustawienia" stand out of
// its widget tree, where no key, click, screen reader or its actions reach
// them (a hidden tab or panel would still be in the accessibility tree,
// and its buttons would still take an action).
void TForm_main::hold_out_service_view()
{
    if (TabSheet1->parent() == nullptr)
        return;
    solo_caption = PageControl1->tabText(PageControl1->indexOf(TabSheet1));
    PageControl1->removeTab(PageControl1->indexOf(TabSheet1));
    TabSheet1->setParent(nullptr);
    service_panel_row = layout_holding(Panel7->parentWidget()->layout(), Panel7);
    service_panel_place = service_panel_row != nullptr ? service_panel_row->indexOf(Panel7) : -1;
    service_panel_parent = Panel7->parentWidget();
    Panel7->setParent(nullptr);
}

void TForm_main::put_back_service_view()
{
    if (TabSheet1->parent() != nullptr)
        return;
    PageControl1->insertTab(0, TabSheet1, solo_caption);
    Panel7->setParent(service_panel_parent);
    if (service_panel_row != nullptr)
        service_panel_row->insertWidget(service_panel_place, Panel7);
    Panel7->show();
}

void TForm_main::Button7Click()
{
    if (MaskEdit1->text() != access_code)
        return;
    put_back_service_view();
}

void TForm_main::CheckBox_advClick()
{
    set_grid_columns(CheckBox_adv->isChecked());
}

void TForm_main::Button1Click()
{
    Edit_current->setText(QStringLiteral("?"));
    if (const std::optional<int> current = read_line_current())
        Edit_current->setText(QString::asprintf("%i", *current));
    else
        Edit_current->setText(QString::fromLatin1(text::connection_error));
}

void TForm_main::set_mode(int mode, int times)
{
    send_dongle_mode(mode, times, message_sink());
}

void TForm_main::Button_set0Click()
{
    set_mode(0, mode_0_repeats);
}

void TForm_main::Button_set1Click()
{
    set_mode(1, 1);
}

void TForm_main::Button_set2Click()
{
    set_mode(2, 1);
}

void TForm_main::read_single_value(int value_number)
{
    read_detector_value(cl_value(), selected_address(), value_number, message_sink());
}

void TForm_main::Button3Click()
{
    read_single_value(2);
}

void TForm_main::Button4Click()
{
    read_single_value(9);
}

void TForm_main::Button5Click()
{
    read_single_value(16);
}

void TForm_main::Button6Click()
{
    read_single_value(17);
}
