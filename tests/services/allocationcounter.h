// Objects allocated with new and not yet deleted, counted by this test
// binary's own operator new and delete.
#pragma once

long liveAllocations();
