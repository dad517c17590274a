// textdb.h - text-database tables as the other parts of the host see them.
#pragma once

namespace host {

// Forgets every table source and relation (closing open files).
void ResetTextDb();

}  // namespace host
