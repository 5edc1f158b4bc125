list(APPEND TIRVELLE_SOURCES
    Options/OptionsPage.h
    Options/CustomOptionsWidget.h Options/CustomOptionsWidget.cpp
)
