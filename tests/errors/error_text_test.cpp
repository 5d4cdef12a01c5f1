// The error dialog's texts without a window: the accounting mark, line
// splitting and the clipboard text.
#include "errors/error_text.h"
#include "errors/accounting_blocks.h"

#include <gtest/gtest.h>

using namespace errors;

// The mark is found anywhere in the text and by exact letter case, without regard to word ends:
// CTB_ONLINEX counts, while ctb_online and "CTB ONLINE" do not.
TEST(ErrorText, OnlyTheExactAccountingMarkTakesTheAccountingPath) {
    struct Case {
        const char* message;
        bool accounting;
    };
    const Case cases[] = {
        {"ORA-20100: CTB_ONLINE - 3 inconsistências encontradas", true},
        {"CTB_ONLINE", true},
        {"erro ORA-06512 at line 4 CTB_ONLINEX", true},
        {"ORA-20100: ctb_online - 3 inconsistências", false},
        {"ORA-20100: Ctb_Online", false},
        {"CTB ONLINE", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isAccountingError(c.message), c.accounting) << c.message;
}

TEST(ErrorText, EveryKindOfLineBreakEndsALine) {
    struct Case {
        QString text;
        QStringList lines;
    };
    // \r\n counts as one break, not two. An empty line in the middle is kept, but a break at the
    // very end opens no further line, so "A\r\n\r\nB\n" gives A, an empty line and B. Empty text
    // gives no lines at all.
    const Case cases[] = {
        {"A", {"A"}},
        {"A\nB", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},
        {"A\rB", {"A", "B"}},
        {"A\r\n\r\nB\n", {"A", "", "B"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(textLines(c.text), c.lines) << c.text.toStdString();
    // Breaks go between lines only; none is added after C.
    EXPECT_EQ(withCrLf("A\nB\rC"), "A\r\nB\r\nC");
}

TEST(ErrorText, TechnicalInformationHasBothHeadersAndEndsEveryEntryWithCrLf) {
    EXPECT_EQ(technicalInformation("A\r\nB", "T"),
              "****** Mensagem Exibida ******\r\nA\r\nB\r\n\r\n****** Mensagem Técnica ******\r\nT\r\n");
    // The optional third argument is the translation's failure. Without it, as in the first check,
    // its header is left out altogether.
    EXPECT_EQ(technicalInformation("T", "T", "Unknown database alias 'Data_Base'"),
              "****** Mensagem Exibida ******\r\nT\r\n\r\n****** Mensagem Técnica ******\r\nT\r\n\r\n"
              "****** Falha na Tradução da Mensagem ******\r\nUnknown database alias 'Data_Base'\r\n");
}

TEST(ErrorText, AccountingBlocksAreSingleLinesJoinedWithoutSeparators) {
    // Nothing is inserted between the joined lines, so the double space after BEGIN has to come
    // from the lines themselves.
    EXPECT_EQ(recordInconsistenciesBlock(), "BEGIN  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(clearInconsistenciesBlock(),
              "BEGIN  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
              "  DELETE DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
}
