list(APPEND BRANNOX_SOURCES
    Controls/AppearancePalette.h Controls/AppearancePalette.cpp
    Controls/Clamping.h
    Controls/WindowKeyMonitor.h Controls/WindowKeyMonitor.cpp
    Controls/ConfettiWindow.h Controls/ConfettiWindow.cpp
    Controls/CachedImageLoader.h Controls/CachedImageLoader.cpp
    Controls/ConsoleOutput.h Controls/ConsoleOutput.cpp
    Controls/Fonts.h
    Controls/Gauge.h Controls/Gauge.cpp
    Controls/KeyWindowNotifier.h Controls/KeyWindowNotifier.cpp
    Controls/ModalWindow.h Controls/ModalWindow.cpp
    Controls/PopoverButtonState.h Controls/PopoverButtonState.cpp
    Controls/PopoverWindow.h Controls/PopoverWindow.cpp
    Controls/SpringCurve.h Controls/SpringCurve.cpp
    Controls/StaticImage.h Controls/StaticImage.cpp
    Controls/Symbols.h Controls/Symbols.cpp
    Controls/VectorAnimation.h Controls/VectorAnimation.cpp
    Controls/TextError.h
    Controls/UrlCache.h Controls/UrlCache.cpp
    Controls/VectorAnimationPlayer.h Controls/VectorAnimationPlayer.cpp
    Controls/ViewExtensions.h Controls/ViewExtensions.cpp
    Controls/WeekCalendar.h Controls/WeekCalendar.cpp
    Controls/Weekdays.h Controls/Weekdays.cpp
    Controls/WeekdaysBridge.h Controls/WeekdaysBridge.cpp
    Controls/WindowDragArea.h Controls/WindowDragArea.cpp
    Controls/WindowFocusStatus.h Controls/WindowFocusStatus.cpp
    Controls/WindowFocusEnvironment.h Controls/WindowFocusEnvironment.cpp
)
list(APPEND BRANNOX_QML_FILES
    Controls/AutoDarkMode.qml
    Controls/BackgroundClickArea.qml
    Controls/CachedAsyncImage.qml
    Controls/CancellableSearchField.qml
    Controls/ColoredBorderedButton.qml
    Controls/ConfettiBurst.qml
    Controls/ConfettiPiece.qml
    Controls/ConfettiView.qml
    Controls/ContinuousCornerClip.qml
    Controls/CustomScroller.qml
    Controls/Dragger.qml
    Controls/DraggableImageView.qml
    Controls/DynamicBackground.qml
    Controls/EmptyStateView.qml
    Controls/FailureNotice.qml
    Controls/GaugeView.qml
    Controls/HoverButton.qml
    Controls/HoverButtonStyle.qml
    Controls/ListCell.qml
    Controls/ListRow.qml
    Controls/ListSection.qml
    Controls/ListSeparator.qml
    Controls/MessageStateView.qml
    Controls/OptionList.qml
    Controls/Popover.qml
    Controls/PopoverButton.qml
    Controls/RoundedButtonStyle.qml
    Controls/SearchField.qml
    Controls/SingleCellSection.qml
    Controls/SymbolImage.qml
    Controls/SystemToggleStyle.qml
    Controls/Toast.qml
    Controls/VisualEffectView.qml
    Controls/WeekdayPicker.qml
)
