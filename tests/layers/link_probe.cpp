// Compiled with the definitions of a layer under the application layer: Qt
// defines these for whatever links its Gui or Widgets module.
#if defined(QT_GUI_LIB) || defined(QT_WIDGETS_LIB)
#error "A layer under the application layer links Qt Gui or Qt Widgets"
#endif
