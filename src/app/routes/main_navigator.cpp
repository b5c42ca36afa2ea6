/*
 * Forwards to Navigator::instance(): null before a Navigator is built and after it is destroyed.
 */
#include "app/routes/main_navigator.h"

#include "app/routes/navigator.h"

Navigator *mainNavigator()
{
    return Navigator::instance();
}
