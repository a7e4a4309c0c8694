// What setting the view up from loaded settings (an opened file's, or Open Special's) asks of the view.
#pragma once

#include "shell/app/view_settings.h"
#include "state/view_hosts.h"

class LoadedSettingsHost : public ScaleControlsHost, public ChannelControlsHost {
public:
    virtual ~LoadedSettingsHost() = default;
    virtual int DisplaySampleCount() = 0;
    virtual void SelectSamplingRadio(bool autoSelected) = 0;
    virtual void SetChannelCountForInput() = 0;
    virtual void PadChannelBufferStarts() = 0;
    virtual void RefreshGeneratorControls(int pointerOption) = 0;
    virtual void LoadTimeBasePresets(int durationIndex) = 0;
    virtual void DrawView() = 0;
    // The view's own copy of the settings a file carries.
    virtual LoadedViewSettings& LoadedSettings() = 0;
};
