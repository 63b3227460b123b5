// The package listing as the scan and the finder take it from the phone.
#pragma once

#include "bridge/bridge.h"
#include "bridge/parsers.h"

// Lists the packages of `filter` and reads the run as a job does; a run that does not complete
// is a failure, its message the reason.
bridge::PackageListing fetch_package_listing(const bridge::Bridge& bridge,
                                             bridge::PackageFilter filter);
