# The layers under the application layer (platform, models, services) neither
# link Qt Gui or Qt Widgets nor see their headers. <QWidget> alone is not on
# their include path, but Qt's include root is, so <QtWidgets/QWidget> would be:
# the guard folder, searched first, stops every Gui and Widgets header at the
# module header each of them includes before anything else.
set(PDV_LOWER_LAYER_GUARD ${CMAKE_CURRENT_LIST_DIR}/lower_layer_guard)

function(pdv_lower_layer target)
    target_include_directories(${target} BEFORE PRIVATE ${PDV_LOWER_LAYER_GUARD})
endfunction()
