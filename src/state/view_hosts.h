// The ways up to the view that several subsystems share; each subsystem's host inherits those it uses.
#pragma once

// Draws the view again from the program's state, through the back buffer.
class RepaintHost {
public:
    virtual ~RepaintHost() = default;
    virtual void Repaint() = 0;
};

// Sets the scale controls (position slider, amplitude and time spins) from the active channel's scales.
class ScaleControlsHost {
public:
    virtual ~ScaleControlsHost() = default;
    virtual void UpdateScaleControls() = 0;
};

// The scope's on/off switch and whether a capture runs.
class ScopeSwitchHost {
public:
    virtual ~ScopeSwitchHost() = default;
    virtual bool CaptureRunning() = 0;
    virtual void OnScopeOnOff() = 0;
};

// The channel scales and the channel radio buttons, set again after the channels changed.
class ChannelControlsHost {
public:
    virtual ~ChannelControlsHost() = default;
    virtual void UpdateChannelScales() = 0;
    virtual void SyncChannelRadios() = 0;
};
