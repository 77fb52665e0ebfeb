# Undo and redo of the changes to a diagram.
veldra_gui_test(test_annulation test_annulation.cpp)
