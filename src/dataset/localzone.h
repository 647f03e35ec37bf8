#pragma once

namespace dataset {

// The process's local time zone, fixed to the system's zone file for the
// life of the process: without TZ the C library looks at /etc/localtime
// again (a file-system call) at every conversion of a local time, which is
// every date-time a workstation reads from the database.
class LocalZone {
public:
    // Call before the application object is made and before any thread
    // starts. A zone the user chose (TZ set) stays as it is.
    static void pin();
};

} // namespace dataset
