/*
 * Makes the directory with mkdtemp, which writes the name it chose over the X's, so the same
 * string is returned.
 */
#include "apps/commands/temporary_data_dir.h"

#include <stdexcept>
#include <stdlib.h>

namespace Velkor {

std::filesystem::path FreshTemporaryDataDir(const std::string& prefix) {
    std::string templ = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("can't create a temporary data directory");
    return templ;
}

}  // namespace Velkor
