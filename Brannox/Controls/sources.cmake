list(APPEND BRANNOX_SOURCES
    Controls/Clamping.h
    Controls/ConfettiWindow.h Controls/ConfettiWindow.cpp
    Controls/ConsoleOutput.h Controls/ConsoleOutput.cpp
    Controls/Fonts.h
    Controls/KeyWindowNotifier.h Controls/KeyWindowNotifier.cpp
    Controls/ModalWindow.h Controls/ModalWindow.cpp
    Controls/PopoverButtonState.h Controls/PopoverButtonState.cpp
    Controls/PopoverWindow.h Controls/PopoverWindow.cpp
    Controls/SpringCurve.h Controls/SpringCurve.cpp
    Controls/Symbols.h Controls/Symbols.cpp
    Controls/ViewExtensions.h Controls/ViewExtensions.cpp
    Controls/WindowDragArea.h Controls/WindowDragArea.cpp
    Controls/WindowFocusStatus.h Controls/WindowFocusStatus.cpp
)
list(APPEND BRANNOX_QML_FILES
    Controls/ConfettiBurst.qml
    Controls/ConfettiPiece.qml
    Controls/ConfettiView.qml
    Controls/EmptyStateView.qml
    Controls/MessageStateView.qml
    Controls/Popover.qml
    Controls/PopoverButton.qml
    Controls/SymbolImage.qml
    Controls/Toast.qml
)
