// Small shared definitions of the image classes.
#pragma once

typedef unsigned char byte;
