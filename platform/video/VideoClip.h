// A video clip built into the game: a media file shipped with it, named for
// the log. Players take one as their source instead of a cached file.
#pragma once

#include <memory>
#include <string>

namespace hl {

struct VideoClip {
  std::string name;
  std::string path;
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

}  // namespace hl
