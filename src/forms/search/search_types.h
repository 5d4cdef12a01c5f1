#pragma once

// How a look-up is offered: pick a row only, or pick a row with the search
// panel (column, operator, case option and search text).
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
