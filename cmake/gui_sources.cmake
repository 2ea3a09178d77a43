# Sources of the widget layer (ombrix_gui), one line per file pair.
set(OMBRIX_GUI_SOURCES
  app/prompts.h              app/prompts.cpp
  app/qttranslation.h        app/qttranslation.cpp
  app/startup.h              app/startup.cpp
  app/launcharguments.h      app/launcharguments.cpp
  app/ombrixwindow.h         app/ombrixwindow.cpp
  app/outsidefiles.h         app/outsidefiles.cpp
  app/themes.h               app/themes.cpp
  app/platinumstyle.h        app/platinumstyle.cpp
  app/motifstyle.h           app/motifstyle.cpp
  app/motifplusstyle.h       app/motifplusstyle.cpp
  app/cdestyle.h             app/cdestyle.cpp
  form/framelistview.h       form/framelistview.cpp
  form/layouttips.h          form/layouttips.cpp
  form/pointertip.h          form/pointertip.cpp
  form/pixeltip.h            form/pixeltip.cpp
  form/dumpbyteoutline.h     form/dumpbyteoutline.cpp
  form/maindialogbase.h      form/maindialogbase.cpp
  frames/maindialogimpl.h    frames/maindialogimpl.cpp
  frames/preparebitmap.cpp
  frames/editframes.cpp
  form/zoomedview.h          form/zoomedview.cpp
  form/preparationdialog.h   form/preparationdialog.cpp
  export/exportcommands.cpp
  images/images.h            images/images.cpp
  frames/sourcepicturemessage.h frames/sourcepicturemessage.cpp
  editor/framedocument.h     editor/framedocument.cpp
  editor/editcommands.h      editor/editcommands.cpp
  editor/framecanvas.h       editor/framecanvas.cpp
  editor/frametools.h        editor/frametools.cpp
  editor/pixelselection.h    editor/pixelselection.cpp
  editor/selectioncommand.h  editor/selectioncommand.cpp
  editor/framestrip.h        editor/framestrip.cpp
  editor/textoptions.h       editor/textoptions.cpp
  editor/exportchoices.h     editor/exportchoices.cpp
  editor/preparedframes.h    editor/preparedframes.cpp
  editor/delayfield.h        editor/delayfield.cpp
  editor/filestamp.h         editor/filestamp.cpp
  editor/frameeditor.h       editor/frameeditor.cpp
  editor/editorfiles.cpp
  editor/editortools.cpp
)
