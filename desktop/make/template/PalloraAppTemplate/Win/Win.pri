# Windows: version resource, icon and the rendering back end the app chose.
RC_FILE = $$PWD/Resources.rc
LIBS += -lOle32
@winOpenGL@DEFINES += PALLORA_WIN_OPENGL
@winAngle@DEFINES += PALLORA_WIN_ANGLE
@winDefaultRendering@DEFINES += PALLORA_WIN_DEFAULT
