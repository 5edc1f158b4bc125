list(APPEND BRANNOX_SOURCES
    Controls/Clamping.h
    Controls/ConfettiWindow.h Controls/ConfettiWindow.cpp
    Controls/ConsoleOutput.h Controls/ConsoleOutput.cpp
    Controls/Fonts.h
    Controls/KeyWindowNotifier.h Controls/KeyWindowNotifier.cpp
    Controls/ModalWindow.h Controls/ModalWindow.cpp
    Controls/NamedColor.h Controls/NamedColor.cpp
    Controls/PopoverButtonState.h Controls/PopoverButtonState.cpp
    Controls/PopoverWindow.h Controls/PopoverWindow.cpp
    Controls/SpringCurve.h Controls/SpringCurve.cpp
    Controls/Symbols.h Controls/Symbols.cpp
    Controls/ViewExtensions.h Controls/ViewExtensions.cpp
    Controls/WindowDragArea.h Controls/WindowDragArea.cpp
    Controls/WindowFocusStatus.h Controls/WindowFocusStatus.cpp
)
list(APPEND BRANNOX_QML_FILES
    Controls/AutoDarkMode.qml
    Controls/ColoredBorderedButton.qml
    Controls/ConfettiBurst.qml
    Controls/ConfettiPiece.qml
    Controls/ConfettiView.qml
    Controls/ContinuousCornerClip.qml
    Controls/CustomScroller.qml
    Controls/DraggableImageView.qml
    Controls/DynamicBackground.qml
    Controls/EmptyStateView.qml
    Controls/HoverButton.qml
    Controls/HoverButtonStyle.qml
    Controls/MessageStateView.qml
    Controls/Popover.qml
    Controls/PopoverButton.qml
    Controls/RoundedButtonStyle.qml
    Controls/SymbolImage.qml
    Controls/SystemToggleStyle.qml
    Controls/Toast.qml
    Controls/VisualEffectView.qml
)
