# Sources of the widget layer (ombrix_gui), one line per file pair.
set(OMBRIX_GUI_SOURCES
  app/prompts.h              app/prompts.cpp
  app/ombrixwindow.h         app/ombrixwindow.cpp
  form/framelistview.h       form/framelistview.cpp
  form/maindialogbase.h      form/maindialogbase.cpp
  frames/maindialogimpl.h    frames/maindialogimpl.cpp
  export/exportcommands.cpp
  images/images.h            images/images.cpp
)
