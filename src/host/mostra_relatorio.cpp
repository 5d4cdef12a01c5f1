#include "host/mostra_relatorio.h"

#include "dbhelpers/query_helpers.h"
#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <cmath>
#include <cstdlib>
#include <memory>

bool RelogioServidorAceitavel(double servidor, double local) {
    // Whole seconds on both sides: the server's clock has none of a second's
    // fraction, so the local one drops it too, and where within its second the
    // local clock stands never moves the three-hour boundary. A difference of
    // exactly three hours passes.
    const long long seconds = platform::wholeSeconds(servidor) - platform::wholeSeconds(local);
    return std::llabs(seconds) <= 3 * 3600;
}

void MostraRelatorio(QDialog* window, bool modal) {
    if (!modal) {
        window->show();
        return;
    }
    std::unique_ptr<QDialog> owned(window);
    const double servidor = GetDataServidor();
    const double local = platform::toDayCount(platform::localNow());
    if (!RelogioServidorAceitavel(servidor, local)) {
        platform::ui::showMessage(platform::ui::MessageKind::Warning,
                                  QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    platform::ui::execModal(*window);
}
