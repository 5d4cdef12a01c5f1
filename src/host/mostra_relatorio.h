#pragma once
class QDialog;

// Shows a report window. Modal: only when the server's clock is within three
// hours of the local clock (else the warning "Data/hora do servidor é muito
// diferente do computador local."); the window is destroyed afterwards in
// both cases. Not modal: shown at once and left to its owner.
void MostraRelatorio(QDialog* window, bool modal);

// Whether a server time and a local time (day counts) are close enough to
// show a modal report: three hours either way, to the second, inclusive.
bool RelogioServidorAceitavel(double servidor, double local);
