// Counts the instructions that the library's own code executes in a piece of work, under callgrind.
//
// Callgrind is told to count only inside the work that `nOwnInstructions` runs, and to write its counts out
// each time that returns (scripts/bench gives the options). They are read back by object, source file and
// function. The library's own are those of its shared object, its platform layer and the VARIANTs of our
// Automation among them, less those of our ADO on ODBC that is linked into it: code whose source lies in
// the ADO's folder, also where it is inlined into the library's, and the functions of the ADO's namespace,
// including the standard library's templates made for its types. Other templates of the standard library
// that are compiled into the library count as its own, whoever calls them. Nothing outside the library's
// object counts, even where the library calls it: not the C and C++ runtimes, the driver manager and the
// driver, nor the stand-in runtime or the benchmark.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/measure.h"

namespace zdoldb::bench {

class InstructionCounter {
public:
    // Takes callgrind's output file from ZDOLDB_CALLGRIND_OUT, and throws where that is not given.
    InstructionCounter();

    // Runs the work, and throws where callgrind writes no counts of it.
    int64_t nOwnInstructions(const Work& work);

private:
    std::string m_outFile;
    int m_part = 0;
};

// The library's own instructions in one of callgrind's output files.
int64_t nOwnInstructionsIn(const std::filesystem::path& counts);

}  // namespace zdoldb::bench
