// STUB: to be replaced by the entry rules.
#include "app/tform1.h"
namespace kavlo {
void TForm1::ConnectPanelHandlers() {}
void TForm1::Edit_GSM1Change() {}
void TForm1::Edit_GSM2Change() {}
void TForm1::Edit_GSM3Change() {}
void TForm1::Edit_GSM4Change() {}
void TForm1::Edit_pinChange() {}
void TForm1::Edit_dostopChange() {}
void TForm1::Edit_vNsChange(int) {}
void TForm1::CheckBox_G1dsfMouseUp() {}
void TForm1::CheckBox_G2dsfMouseUp() {}
void TForm1::CheckBox_G3dsfMouseUp() {}
void TForm1::CheckBox_G4dsfMouseUp() {}
void TForm1::CheckBox_G1dsfExit() {}
void TForm1::CheckBox_G2dsfExit() {}
void TForm1::CheckBox_G3dsfExit() {}
void TForm1::CheckBox_G4dsfExit() {}
void TForm1::CheckBox_podv_p_sist_sExit() {}
void TForm1::CheckBox_st_zvonenjMouseUp() {}
void TForm1::CheckBox_st_zvonenjExit() {}
void TForm1::ComboBox_st_zvonenjChange() {}
void TForm1::ComboBox_vNcrChange(int) {}
void TForm1::Edit_trajanje_govorne_zvezeChange() {}
void TForm1::CheckBox_vXxxxMouseUp() {}
void TForm1::CheckBox_vXxxxExit() {}
void TForm1::FilterNumberEdit(NotifyingEdit*) {}
void TForm1::FilterMessageEdit(NotifyingEdit*) {}
bool TForm1::CheckSystemRecipients() { return true; }
void TForm1::SetEditEnabled(NotifyingEdit*, bool) {}
}  // namespace kavlo
