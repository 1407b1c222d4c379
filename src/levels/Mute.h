#pragma once

#include "media/MediaControl.h"

namespace levels {

// The Mute button: the first click mutes the engine, the next unmutes it, and so on.
class Mute {
public:
    explicit Mute(media::MediaControl& media) : media_(media) {}

    bool isMuted() const { return muted_; }
    void toggle()
    {
        muted_ = !muted_;
        media_.setMute(muted_);
    }

private:
    media::MediaControl& media_;
    bool muted_ = false;
};

}  // namespace levels
