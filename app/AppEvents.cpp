/*
 * Hands out the one AppEvents object, built on first use.
 */
#include "app/AppEvents.h"

AppEvents& Events()
{
    static AppEvents events;
    return events;
}
