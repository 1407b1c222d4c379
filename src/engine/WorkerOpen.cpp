#include "engine/Report.h"
#include "engine/Worker.h"

namespace engine {

namespace {

// The stream is shown by the track's title, else by the file's name.
std::string mediaNameOf(const TrackTags& tags)
{
    if (!tags.title.empty())
        return tags.title;
    return tags.path.substr(tags.path.find_last_of('/') + 1);
}

}  // namespace

// Starts the open; the file's reader fetches its first bytes on its own thread, and
// continueOpen() goes on with them in the rounds that follow.
void Worker::open(const std::string& path)
{
    halt();
    decoder_.close();
    deferred_.clear();
    opening_ = false;
    state_ = PlayState::NoFile;
    report_.duration.store(0.0);
    // Until the open is done the last file's tags stay: a reader matches them to its path.
    if (path.empty()) {
        report_.tags.store(std::make_shared<const TrackTags>());
        sink_.reset();
        setError(EngineError::None);
        publishOpened();
        return;
    }
    openPath_ = path;
    if (const EngineError e = decoder_.open(path); e != EngineError::None) {
        refuseFile(e);
        return;
    }
    opening_ = true;
    continueOpen();
}

void Worker::continueOpen()
{
    switch (decoder_.advance()) {
    case Decoder::Opening::Waiting:
        if (decoder_.stalled())
            refuseFile(EngineError::FileStalled);
        return;
    case Decoder::Opening::Failed: refuseFile(decoder_.openError()); return;
    case Decoder::Opening::Playable:
        if (state_ == PlayState::NoFile)
            becomePlayable();
        return;
    case Decoder::Opening::Done:
        if (state_ == PlayState::NoFile)
            becomePlayable();
        // The count may shorten the length: a seek that waited for it goes where the count
        // allows, and is shown there, before the shorter duration is.
        landSeek();
        publish();
        report_.duration.store(position_.seconds(decoder_.lengthFrames()));
        opening_ = false;
        publishOpened();
        return;
    }
}

// The file's first bytes are there: it plays, with the length estimated until its frames
// are counted. The commands that came meanwhile are carried out now.
void Worker::becomePlayable()
{
    const auto tags = std::make_shared<const TrackTags>(decoder_.tags());
    report_.tags.store(tags);
    const std::string name = mediaNameOf(*tags);
    sinks_->setMediaName(name);
    const long rate = decoder_.rate();
    const bool serverMissing = sink_ && sink_->kind() == SinkKind::Silent && sinks_->serverWanted();
    if (!sink_ || position_.rate() != rate || serverMissing) {
        SinkSource::Made made = sinks_->make(rate, volume_);
        sinkError_ = made.error;
        position_.setRate(rate);
        takeSink(std::move(made.sink));
    }
    sink_->setMediaName(name);  // a stream kept from the last file takes the new name
    report_.duration.store(position_.seconds(decoder_.lengthFrames()));
    newSegment(0);
    state_ = PlayState::Stopped;
    setError(sinkError_);
    std::deque<Command> commands;
    commands.swap(deferred_);
    for (const Command& c : commands)
        apply(c);
}

void Worker::refuseFile(EngineError error)
{
    report_.tags.store(std::make_shared<const TrackTags>(TrackTags{openPath_, {}, {}, {}, 0, {}}));
    decoder_.close();
    sink_.reset();
    deferred_.clear();
    opening_ = false;
    state_ = PlayState::NoFile;
    report_.duration.store(0.0);
    setError(error);
    publishOpened();
}

// What the open published is complete: the reader may take it now.
void Worker::publishOpened()
{
    report_.state.store(state_);
    report_.openedSerial.store(openSerial_);
}

// A file that stops answering while the engine needs its bytes is said so for as long as
// it does; nothing is judged while it does not need them.
void Worker::noteStall()
{
    const bool stalled = decoder_.stalled();
    const EngineError shown = report_.error.load();
    if (stalled && shown != EngineError::FileStalled)
        setError(EngineError::FileStalled);
    else if (!stalled && shown == EngineError::FileStalled)
        setError(sinkError_);
}

}  // namespace engine
