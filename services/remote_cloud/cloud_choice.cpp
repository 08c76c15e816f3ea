/*
 * Picks the cloud server's address; a non-empty flag wins without the preferences being read.
 */
#include "services/remote_cloud/cloud_choice.h"

#include "engine/io/preferences.h"

namespace Velkor {

std::string ChosenCloudServer(const std::string& flag) {
    if (!flag.empty()) return flag;
    return engine::Preferences::Shared().GetString(kCloudServerPreference);
}

}  // namespace Velkor
