// Stand-ins for the operations that are not written yet: each hands control
// to the main menu loop at once, drawing nothing. An operation that gets
// written takes its stand-in out of this file.
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/operations.h"

namespace gb {

Next sorkayit() { return {kontrol}; }
Next once() { return {kontrol}; }
Next onceduzelt() { return {kontrol}; }
Next adara() { return {kontrol}; }
Next goster() { return {kontrol}; }
Next cizbas() { return {kontrol}; }
void acikla() {}
Next cizist() { return {kontrol}; }

}  // namespace gb
