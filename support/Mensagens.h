#pragma once
// The numbered message catalogue: every message the tool shows goes through
// ExibeMensagem.

#include <QString>
#include <cstdint>

// Shows message pNumero, joined with the caller's text, in the modal message
// dialog and returns the modal result of the button that closed it (1 OK,
// 6 Yes, 7 No); a number without an entry shows nothing and returns 0. A
// message that the dialog fails to show is written to standard error, and
// the dialog's failure goes on.
uint16_t ExibeMensagem(uint16_t pNumero, const QString &pComplemento);
