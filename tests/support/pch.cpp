// The source of the precompiled-header targets: the headers are all they hold.
