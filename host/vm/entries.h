// The stand-in's virtual machine, whose entry points the program exports by name.
#pragma once

namespace zdoldb::host {

// Binds the values that are linked into this program to it, as the library's two exports bind its own.
void BindLinkedValues();

}  // namespace zdoldb::host
