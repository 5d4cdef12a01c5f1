#pragma once
#include "test_database.h"

#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/form.h"

class QApplication;

namespace errors_test {

QApplication& app();

// A test database with the module's connection "Data_Base" open on it as the
// host's would be, the current company set to 1, and orders whose accounting
// succeeds (500) or fails with three inconsistencies (501).
class ErrorsDatabase {
public:
    ErrorsDatabase();
    ~ErrorsDatabase();

    testsupport::TestDatabase& database() { return db_; }
    void closeConnection();  // the alias "Data_Base" goes away

    // Runs a statement or block on "Data_Base".
    void execute(const std::string& sql);
    // The first column of the first row, as text.
    std::string value(const std::string& sql);
    long count(const std::string& fromWhere);
    void setCompany(double company);
    // Raises what the database raises for an order whose accounting fails.
    void failAccounting(const std::string& order = "501");

private:
    testsupport::TestDatabase db_;
    std::unique_ptr<testsupport::HostConnection> host_;
};

// F_Erro created on the application object and installed as the error
// handler, as the module's start and DBSync do; both undone at the end.
class InstalledErrorDialog {
public:
    InstalledErrorDialog();
    ~InstalledErrorDialog();
};

// A window with one button whose click handler runs `action`, entered
// through the guard as every handler of a module window is.
class TriggerWindow : public platform::ui::Form {
public:
    explicit TriggerWindow(std::function<void()> action);
    QPushButton* button;
    void click();  // a real mouse click on the button
};

// Runs the events posted for deferred destruction.
void runDeferredDeletes();

}  // namespace errors_test
