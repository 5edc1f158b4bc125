list(APPEND TIRVELLE_RESOURCES
    Resources/AppIcon.svg
)
